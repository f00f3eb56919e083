#include <QApplication>

#include <clocale>
#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("Zavina %s\n", ZAV_VERSION);
        return 0;
    }
    QApplication app(argc, argv);
    // Qt adopts the user's C locale; numbers in files and messages must not
    // follow it, so only the locale object speaks for the user's notation.
    setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName("Zavina");
    std::printf("Zavina %s\n", ZAV_VERSION);
    return 0;
}
