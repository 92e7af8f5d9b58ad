#pragma once

// Marks a literal as a text ID the client shows, where the literal is kept apart from the place
// that shows it (a constant, a table). It changes nothing; tools/text_ids.py reads these marks (and
// the literals passed to tr) to know every ID the code can show. The lookup itself is the shell's
// (LanguageManager); layers below it mark their texts and leave the lookup to whoever shows them.
constexpr const char* textId(const char* id) { return id; }
