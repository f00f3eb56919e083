#include <QApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("Zavina %s\n", ZAV_VERSION);
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("Zavina");
    std::printf("Zavina %s\n", ZAV_VERSION);
    return 0;
}
