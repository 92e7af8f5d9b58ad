/*
 * Builds the note line that ends a capped list, reusing one child node found by name.
 */
#include "shell/ListCap.h"

#include "platform/Node.h"
#include "shell/LanguageManager.h"

std::string ListCap::leftOutText(std::size_t leftOut) { return trFilled(kLeftOutText, std::to_string(leftOut)); }

void ListCap::showNote(kv::Node& list, std::size_t leftOut, kv::Vec2 position, kv::Vec2 size)
{
    kv::Node* note = list.findChild(kNoteName);
    if (!note) {
        // A list that never left anything out gets no note node; an existing note is hidden below,
        // ready for the next refill.
        if (leftOut == 0) return;
        note = &list.createChild(kNoteName);
        kv::Text& text = note->addText();
        text.setFontSize(32);
        text.setColor({0.84f, 0.89f, 1, 1});
        text.setWrap(false);
    }
    note->setActive(leftOut > 0);
    if (leftOut == 0) return;
    note->setSize(size);
    note->setAnchoredPosition(position);
    note->setAsLastSibling();
    note->text()->setText(leftOutText(leftOut));
}
