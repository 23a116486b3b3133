/*
 * Puts a question in front of a write. The callback moves into the answer handler, so it may run
 * after this function has returned, and an answer other than "Replace" drops it.
 */
#include "tools/replace_question.h"

#include "controls/messages.h"
#include "platform/files.h"

#include <QFileInfo>

namespace tovicut {

void askBeforeReplacing(QWidget* parent, const QString& path, std::function<void()> write)
{
    if (!isNameOnDisk(path)) {
        write();
        return;
    }

    const UserMessage message{'"' + QFileInfo(path).fileName() + "\" already exists.", "Do you want to replace it?"};
    ask(parent, {message, {"Replace"}}, [write = std::move(write)](const QString& answer) {
        if (answer == "Replace")
            write();
    });
}

} // namespace tovicut
