#pragma once
// Answers every message box of the order code in place of a person and keeps what each box said. Built
// on the seam of app/widgets; the destructor puts the modal box back.

#include "app/widgets/WindowHelpers.h"

#include <QMessageBox>
#include <QString>

#include <functional>
#include <vector>

struct ShownMessageBox {
    QMessageBox::Icon icon;
    QString title;
    QString text;
    QString informativeText;
    QMessageBox::StandardButtons buttons;
};

class MessageBoxRecorder {
public:
    explicit MessageBoxRecorder(int answer = QMessageBox::Ok) : m_answer(answer) {
        setMessageBoxAnswerer([this](QMessageBox& box) {
            boxes.push_back(
                {box.icon(), box.windowTitle(), box.text(), box.informativeText(), box.standardButtons()});
            // What happens while a person reads the box: reports arrive, rows move.
            if (m_whileOpen) {
                m_whileOpen();
            }
            return m_answer;
        });
    }
    ~MessageBoxRecorder() { setMessageBoxAnswerer({}); }
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    void answerWith(int answer) { m_answer = answer; }
    // Runs while each box is open, before it is answered.
    void whileOpen(std::function<void()> f) { m_whileOpen = std::move(f); }
    int count() const { return static_cast<int>(boxes.size()); }
    const ShownMessageBox& last() const { return boxes.back(); }

    std::vector<ShownMessageBox> boxes;

private:
    int m_answer;
    std::function<void()> m_whileOpen;
};
