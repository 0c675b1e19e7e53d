/*
 * Shows a single read-only line of status text in a small window; SetStatus replaces the line from
 * UTF-8 text, and Status reads back what it currently shows.
 */
#include "installer/dialog/OndraDialog.h"

#include <QLineEdit>
#include <QVBoxLayout>

OndraDialog::OndraDialog(QWidget* parent) : QDialog(parent), m_status(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("Zorvani Installer"));
    setObjectName(QStringLiteral("ondra"));
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setReadOnly(true);
    m_status->setMinimumWidth(320);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
}

void OndraDialog::SetStatus(const std::string& text) {
    m_status->setText(QString::fromStdString(text));
}

QString OndraDialog::Status() const {
    return m_status->text();
}
