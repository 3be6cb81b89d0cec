// The yardstick for start-up: a bare Qt Widgets window of the editor's shape
// (a 500 x 500 image, six radio buttons and a line edit in 583 x 504), built
// in the same build as the editor, doing nothing else.

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(583, 504);
    window.setWindowTitle("Baseline");

    QImage map(500, 500, QImage::Format_RGB32);
    map.fill(Qt::white);
    auto *image = new QLabel(&window);
    image->setPixmap(QPixmap::fromImage(map));
    image->setGeometry(0, 0, 500, 500);
    for (int row = 0; row < 6; ++row)
        (new QRadioButton(&window))->setGeometry(512, 16 + 40 * row, 17, 17);
    (new QLineEdit("20", &window))->setGeometry(512, 360, 65, 21);

    window.show();
    return application.exec();
}
