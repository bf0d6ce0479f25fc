#pragma once
// The designed layout of a report, kept when the report has been built, so
// that each preparation starts from it: captions, expressions, fields,
// fonts, places, sizes and what is shown, of every band and printable. What
// one preparation changed (for a salary type, a company, a mode) never
// carries over to the next. The labels the callers set before showing the
// report are named as exceptions and keep what the caller gave them.
#include <QFont>
#include <QString>
#include <QStringList>
#include <vector>

class TComponent;
class TQuickRep;

namespace payroll {

class ProiectRaport {
public:
    // Takes the layout of every band and printable the report owns now.
    void Retine(TQuickRep& raport, const QStringList& exceptii = {});
    // Puts it back; printables added after Retine are hidden.
    void Restabileste(TQuickRep& raport) const;

private:
    struct Stare {
        TComponent* c;
        double left, top, width, height;
        bool enabled, visible;
        QString text, text2;
        QFont font;
        int aliniere;
        bool autoSize, wordWrap, autoStretch;
    };
    std::vector<Stare> stari_;
    QStringList exceptii_;
};

}  // namespace payroll
