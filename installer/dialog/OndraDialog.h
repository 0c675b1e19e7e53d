#pragma once

#include <QDialog>

#include <string>

class QLineEdit;

// "Zorvani Installer": the status of the step under way; the Install button stays hidden.
class OndraDialog : public QDialog {
    Q_OBJECT
public:
    explicit OndraDialog(QWidget* parent = nullptr);
    void SetStatus(const std::string& text);
    QString Status() const;

private:
    QLineEdit* m_status;
};
