#include "ScannerKeys.h"
#include "LabelPayload.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QWidget>

namespace {

// A scanner types its characters a few milliseconds apart; a person who
// typed a "V" sees it after this pause at the latest.
constexpr int kScanPauseMs = 300;

// Shift and the like: a scanner presses Shift for capitals.
bool isModifier(const QKeyEvent &key)
{
    switch (key.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
        return true;
    default:
        return false;
    }
}

bool isEnter(const QKeyEvent &key) { return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter; }

// Typing there edits nothing: a key presses or moves at most.
bool editsNothing(const QWidget *widget)
{
    return qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QAbstractItemView *>(widget);
}

bool isTyped(const QKeyEvent &key)
{
    return !key.text().isEmpty() && key.text().at(0).isPrint() &&
           !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace

TScannerKeys::TScannerKeys(WindowCheck watches, QObject *parent) : QObject(parent), m_watches(std::move(watches))
{
    m_pause.setSingleShot(true);
    m_pause.setInterval(kScanPauseMs);
    connect(&m_pause, &QTimer::timeout, this, &TScannerKeys::release);
    qApp->installEventFilter(this);
}

TScannerKeys::~TScannerKeys() { qApp->removeEventFilter(this); }

QWidget *TScannerKeys::watchedWindowOf(QObject *receiver) const
{
    if (!receiver->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(receiver);
    QWidget *window = widget->window();
    if (!m_watches(window))
        return nullptr;
    // A key goes first to the focus widget and then, unless taken, to its
    // parents: only the first delivery counts.
    QWidget *focus = window->focusWidget();
    return widget == focus || (!focus && widget == window) ? window : nullptr;
}

bool TScannerKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (m_releasing || event->type() != QEvent::KeyPress)
        return false;
    QWidget *window = watchedWindowOf(watched);
    if (!window)
        return false;
    return take(*static_cast<QKeyEvent *>(event), static_cast<QWidget *>(watched), window);
}

bool TScannerKeys::take(const QKeyEvent &key, QWidget *receiver, QWidget *window)
{
    if (isModifier(key))
        return false;
    if (!m_held.isEmpty() && (window != m_window || m_lastKey.elapsed() > kScanPauseMs))
        release();
    if (isEnter(key)) {
        if (m_held.isEmpty())
            return false;
        if (!m_nothingEdited && m_text.size() < 5) { // "VPP" and Enter: typed by hand
            release();
            return false;
        }
        const QString text = m_text;
        m_held.clear();
        m_text.clear();
        m_pause.stop();
        emit scanned(text, window);
        return true;
    }
    if (!isTyped(key)) {
        release();
        return false;
    }
    const bool nothingEdited = editsNothing(receiver) && key.text() != u" "; // Space presses a button
    if (!mayStartLabelPayload(m_text + key.text()) && !(m_nothingEdited && !m_held.isEmpty())) {
        release();
        if (!mayStartLabelPayload(key.text()) && !nothingEdited)
            return false;
    }
    if (m_held.isEmpty()) {
        m_nothingEdited = nothingEdited;
        m_window = window;
    }
    m_held << HeldKey{key.key(), key.modifiers(), key.text()};
    m_text += key.text();
    m_lastKey.start();
    m_pause.start();
    return true;
}

void TScannerKeys::release()
{
    m_pause.stop();
    const QList<HeldKey> held = std::exchange(m_held, {});
    m_text.clear();
    if (held.isEmpty() || !m_window)
        return;
    QWidget *target = m_window->focusWidget() ? m_window->focusWidget() : m_window.data();
    m_releasing = true;
    for (const HeldKey &k : held) {
        QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.text);
        QCoreApplication::sendEvent(target, &press);
    }
    m_releasing = false;
}
