#pragma once

#include <QApplication>
#include <QString>

namespace orvo {
namespace config_toolkit {

// The editor's application object. Beyond a QApplication it only passes on
// the platform's requests to open a file (a document dropped on the
// application's icon, or opened with it from the desktop), so that the open
// window can load it.
class KvApplication : public QApplication
{
    Q_OBJECT

public:
    KvApplication(int &argc, char **argv);
    ~KvApplication() override;

signals:
    void openFile(QString file);

protected:
    bool event(QEvent *event) override;
};

} // namespace config_toolkit
} // namespace orvo
