#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

// A modal settings dialog opened from the main window.
class BoardSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit BoardSettingsDialog(QWidget *parent = nullptr);

    QString boardTitle() const;
    int layerCount() const;
    QString units() const;
    bool snapToGrid() const;

private:
    QLineEdit *m_title;
    QSpinBox *m_layers;
    QComboBox *m_units;
    QCheckBox *m_snap;
};
