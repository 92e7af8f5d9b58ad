/*
 * Finds its text element once, at creation; changeText() relies on that.
 */
#include "ui/Generic_TextChange.h"

#include "platform/Node.h"

void Generic_TextChange::onCreate() { textObject = require<kv::Text>("textObject"); }

void Generic_TextChange::changeText(const std::string& t) { textObject->setText(t); }
