#include "app.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "form_builder.h"
#include "input_form.h"
#include "message_boxes.h"
#include "results_form.h"
#include "routes_form.h"
#include "variants_form.h"

#include <algorithm>
#include <cstring>
#include <memory>

bool InstallQtTranslation()
{
    // Sizes and dates in the file dialog follow the same language. The
    // windows' own numbers never go through the locale.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    static QTranslator qtTexts;
    return qtTexts.load(
               QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(&qtTexts);
}

int RunWindows(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The application name is also its display name. Setting the display name
    // itself would make Qt append " — Kelvara" to every window caption on X11.
    QApplication::setApplicationName(QString::fromUtf8(kApplicationTitle));
    RegisterPictures();
    InstallQtTranslation();
    QApplication::setWindowIcon(QIcon(QString::fromLatin1(kIconResource)));

    TForm1 Form1;
    TForm2 Form2;
    Form1.AttachResultsForm(&Form2);
    // Closing the input form ends the program, also with the results open;
    // unsaved routes and variants are asked about first, and kept if the
    // user says so.
    std::unique_ptr<TRoutesForm> Routes;
    std::unique_ptr<TVariantsForm> Variants;
    QObject::connect(&Form1, &TForm1::closed, &app, [&Routes, &Variants] {
        if (CloseRoutesForm(Routes) && CloseVariantsForm(Variants))
            QApplication::quit();
    });

    // The route planning window, from either form's context menu.
    auto showRoutes = [&Routes, &Form1] { ShowRoutesForm(Routes, &Form1); };
    QObject::connect(&Form1, &TForm1::RoutesRequested, &app, showRoutes);
    QObject::connect(&Form2, &TForm2::RoutesRequested, &app, showRoutes);

    // The variants window, from either form's context menu; "Из маршрутов"
    // takes the planner's buses when it is open.
    auto showVariants = [&Variants, &Routes, &Form1] {
        ShowVariantsForm(Variants, &Form1,
            [&Routes] { return Routes && Routes->isVisible() ? Routes.get() : nullptr; });
    };
    QObject::connect(&Form1, &TForm1::VariantsRequested, &app, showVariants);
    QObject::connect(&Form2, &TForm2::VariantsRequested, &app, showVariants);

    // "--routes" opens the route planner and "--variants" the variants
    // window instead of the input form; their "В форму" shows the input form.
    const auto given = [argc, argv](const char* option) {
        return std::any_of(argv + 1, argv + argc,
            [option](const char* arg) { return std::strcmp(arg, option) == 0; });
    };
    if (given("--routes")) {
        showRoutes();
    } else if (given("--variants")) {
        showVariants();
        // "--variants FILE.json" opens with the file's variants.
        const char* const* option = std::find_if(argv + 1, argv + argc,
            [](const char* arg) { return std::strcmp(arg, "--variants") == 0; });
        if (option + 1 < argv + argc && option[1][0] != '-')
            Variants->OpenFile(QString::fromLocal8Bit(option[1]));
    } else {
        Form1.show();
    }
    return app.exec();
}
