// app/main.cpp
// Starts Tirel: creates the Qt application and the main window, and runs the event loop.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tirel");

    QMainWindow window;
    window.setWindowTitle("Tirel");
    window.resize(800, 600);
    window.show();

    // The application quits when its last window closes.
    return app.exec();
}
