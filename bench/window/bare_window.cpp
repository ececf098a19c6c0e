// The smallest freeglut program that opens the viewer's window and draws empty
// frames on the same 10 ms timer chain: the baseline the viewer is measured
// against.

#include <GL/freeglut.h>

#include <cstdlib>

namespace {

void drawEmptyFrame()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glutSwapBuffers();
}

void onTimer(int)
{
    drawEmptyFrame();
    glutTimerFunc(10, onTimer, 1);
}

void onKeyboard(unsigned char key, int, int)
{
    if (key == 27)
        std::exit(0);
}

}  // namespace

int main(int argc, char** argv)
{
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(640, 480);
    glutInitWindowPosition(0, 0);
    glutCreateWindow("bare");
    glutDisplayFunc(drawEmptyFrame);
    glutTimerFunc(10, onTimer, 1);
    glutKeyboardFunc(onKeyboard);
    glutMainLoop();
    return 0;
}
