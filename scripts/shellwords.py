"""The words of a shell script's code as the shell reads them, for the
checks that judge what a script runs (scripts/check-tests.py, the programs a
script calls; scripts/check-deps.sh, the interpreters it starts): quotes and
escapes undone, comments and the text of heredocs left out, and the end of
each command (an operator, the end of a line) a word of its own, END. A
word inside quotes is one word, whatever it holds: the text a script prints
or passes along names no program it runs."""

END = ";"
OPERATORS = ";&|()<>`"


def _word(text, i):
    """The word that begins at i, its quotes and escapes undone, and where
    it ends."""
    word, n = "", len(text)
    while i < n:
        c = text[i]
        if c == "\\" and i + 1 < n:
            word += text[i + 1] if text[i + 1] != "\n" else ""
            i += 2
        elif c == "'":
            end = text.find("'", i + 1)
            end = n if end < 0 else end
            word += text[i + 1:end]
            i = end + 1
        elif c == '"':
            i += 1
            while i < n and text[i] != '"':
                if text[i] == "\\" and i + 1 < n and text[i + 1] in '"\\$`\n':
                    word += text[i + 1] if text[i + 1] != "\n" else ""
                    i += 2
                else:
                    word += text[i]
                    i += 1
            i += 1
        elif c.isspace() or c in OPERATORS:
            break
        else:
            word += c
            i += 1
    return word, i


def words(text):
    return [w for w, _ in placed(text)]


def placed(text):
    """The words, each with where it begins in the text: (word, offset)."""
    out, heredocs = [], []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c == "\n":
            out.append((END, i))
            i += 1
            # The heredocs begun on that line: their text, up to the line
            # that ends each.
            for delimiter, tabs in heredocs:
                while i < n:
                    end = text.find("\n", i)
                    end = n if end < 0 else end
                    line = text[i:end].lstrip("\t") if tabs else text[i:end]
                    i = end + 1
                    if line == delimiter:
                        break
            heredocs = []
        elif c.isspace():
            i += 1
        elif c == "#":
            end = text.find("\n", i)
            i = n if end < 0 else end
        elif text.startswith("<<", i) and not text.startswith("<<<", i):
            i += 2
            tabs = text.startswith("-", i)
            i += tabs
            while i < n and text[i] in " \t":
                i += 1
            delimiter, i = _word(text, i)
            heredocs.append((delimiter, tabs))
            out.append((END, i))
        elif c in OPERATORS:
            out.append((END, i))
            i += 1
        else:
            word, end = _word(text, i)
            out.append((word, i))
            i = end
    return out
