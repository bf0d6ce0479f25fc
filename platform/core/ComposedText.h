#pragma once
// One form of every letter. A letter can be typed as itself (U+0218) or as
// its base and a combining mark (S and U+0326); files hold, and their checks
// see, the composed form (Unicode NFC). EncodeText composes before it
// encodes.
#include <QString>

QString ComposedText(const QString& text);
