// Preloaded into a program by the output hazard table: a file opened for
// writing under the folder FAIL_CLOSE_UNDER is really closed, and then the
// close reports EIO, as NFS or a full quota may report a lost write only at
// close. fclose is wrapped too: glibc's fclose closes without going through
// close(), and a writer on stdio must meet the same failure.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

typedef int (*CloseFunction)(int);
typedef int (*FcloseFunction)(FILE*);

// Whether closing `fd` is to fail: a regular file open for writing whose
// name (possibly "... (deleted)" or an unnamed "#123 (deleted)") lies under
// the folder.
static int closeFails(int fd)
{
    const char* folder = getenv("FAIL_CLOSE_UNDER");
    if (folder == NULL || folder[0] == '\0' || fd < 0)
        return 0;
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY)
        return 0;
    struct stat status;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return 0;
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char name[4096];
    const ssize_t length = readlink(link, name, sizeof name - 1);
    if (length < 0)
        return 0;
    name[length] = '\0';
    size_t folderLength = strlen(folder);
    while (folderLength > 1 && folder[folderLength - 1] == '/')
        --folderLength;
    return strncmp(name, folder, folderLength) == 0 && name[folderLength] == '/';
}

int close(int fd)
{
    static CloseFunction realClose;
    if (realClose == NULL)
        realClose = (CloseFunction)dlsym(RTLD_NEXT, "close");
    const int fails = closeFails(fd);
    const int result = realClose(fd);
    if (!fails)
        return result;
    errno = EIO;
    return -1;
}

int fclose(FILE* stream)
{
    static FcloseFunction realFclose;
    if (realFclose == NULL)
        realFclose = (FcloseFunction)dlsym(RTLD_NEXT, "fclose");
    const int fails = stream != NULL && closeFails(fileno(stream));
    const int result = realFclose(stream);
    if (!fails)
        return result;
    errno = EIO;
    return EOF;
}
