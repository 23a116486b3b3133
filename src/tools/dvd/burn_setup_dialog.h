#pragma once

#include "tools/dvd/disc_recorder.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;

namespace tovicut {

/// Asks where and how an image is to be burnt. It looks for the drives by itself, and deletes itself when it is closed.
class BurnSetupDialog : public QDialog {
    Q_OBJECT

public:
    BurnSetupDialog(QString image, QWidget* parent);

signals:
    void confirmed(const tovicut::BurnRequest& request);

private:
    void arrange();
    void lookForDrives();
    void showDrives(const std::vector<Drive>& drives);
    void followDrive();
    void confirm();

    QString m_image;
    std::vector<Drive> m_drives;
    QComboBox* m_drive;
    QLabel* m_status;
    QCheckBox* m_testOnly;
    QCheckBox* m_keepAppendable;
    QPushButton* m_burn;
};

} // namespace tovicut
