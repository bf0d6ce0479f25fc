// The entry of the pictures program: the tests' application on an
// offscreen screen of 1366 x 768 at 96 dots per inch.
#include "tests/support/TestApp.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv)
{
    QTemporaryDir folder;
    const QString ecran = folder.filePath(QStringLiteral("ecran.json"));
    QFile f(ecran);
    if (!folder.isValid() || !f.open(QIODevice::WriteOnly) ||
        f.write(R"({"screens": [{"name": "ecran", "x": 0, "y": 0, "width": 1366, "height": 768,
                                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})") < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(ecran));
        return 1;
    }
    f.close();
    return testsupport::RunTests(argc, argv, "offscreen:configfile=" + ecran.toLocal8Bit());
}
