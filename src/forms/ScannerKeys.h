#pragma once
// A hand scanner is a keyboard: it types a label's payload within a moment
// and ends it with Enter. This filter takes those keys away from whatever
// widget of the watched windows has the focus, so that a scan never lands
// in a field and its Enter never presses a button, and hands the whole
// text over instead.
//
// Keys that may begin a payload ("V", "VP", ...) are held back; as soon as
// they cannot, or after a pause no scanner makes, they go to the widget as
// typed. Keys typed where nothing is edited (on a button, in a list) are
// held as well, so that a foreign bar code's Enter presses nothing either
// and its characters do not move a list; a person's keys reach the list
// after the pause.
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class QWidget;

class TScannerKeys : public QObject {
    Q_OBJECT
public:
    // Which top-level windows a scan may be typed into; their keys are
    // watched, those of any other window are left alone.
    using WindowCheck = std::function<bool(const QWidget *window)>;
    // Watches the key presses of the whole application.
    explicit TScannerKeys(WindowCheck watches, QObject *parent = nullptr);
    ~TScannerKeys() override;

signals:
    // A text typed quickly and ended with Enter, in that window.
    void scanned(const QString &text, QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct HeldKey {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };
    QWidget *watchedWindowOf(QObject *receiver) const;
    bool take(const QKeyEvent &key, QWidget *receiver, QWidget *window);
    // Hands the held keys to the widget that has the focus now.
    void release();

    WindowCheck m_watches;
    QList<HeldKey> m_held;
    QString m_text;
    bool m_nothingEdited = false; // held because nothing takes text there
    QPointer<QWidget> m_window;
    QElapsedTimer m_lastKey;
    QTimer m_pause;
    bool m_releasing = false;
};
