// Brevant: learn, write and practise functional harmony.
#include "Platform/BuildInfo.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(BREVANT_APPLICATION_NAME);
    QApplication::setApplicationVersion(BREVANT_VERSION_STRING);
    QMainWindow window;
    window.setWindowTitle(QString("%1 %2").arg(BREVANT_APPLICATION_NAME, BREVANT_VERSION_STRING));
    window.resize(1024, 768);
    window.show();
    return app.exec();
}
