// Builds the template database that every database test suite copies.
#include "tests/support/PgTest.h"

#include <QCoreApplication>
#include <cstdio>
#include <exception>

// Hands its single argument to BuildTemplate and reports the outcome as the exit code: 0 when
// built, 1 on a standard exception, 2 on a wrong argument count.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // argc counts the program name too, so 2 means exactly one argument.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PUBLIC_SQL\n", argv[0]);
        return 2;
    }
    try {
        // Decoded with the system's 8-bit encoding, so non-ASCII characters in the argument
        // survive.
        testsupport::BuildTemplate(QString::fromLocal8Bit(argv[1]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "template database: %s\n", e.what());
        return 1;
    }
    std::printf("template database %s ready\n", testsupport::TemplateDatabase);
    return 0;
}
