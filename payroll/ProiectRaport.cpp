/*
 * Takes a snapshot of a report's layout and writes it back on demand. Retine walks the tree of
 * owned components and records one state per band or printable; Restabileste replays those states
 * through the stored pointers, then hides printables it has no record of. Retine has to run once
 * the design is complete and before the first preparation alters it.
 */
#include "payroll/ProiectRaport.h"

#include "platform/report/QuickRep.h"

#include <unordered_set>

namespace payroll {

namespace {

// Goes depth first through everything owned, at any level; the starting component itself is not
// added.
void strange(TComponent* c, std::vector<TComponent*>& toate)
{
    for (TComponent* copil : c->ComponentList()) {
        toate.push_back(copil);
        strange(copil, toate);
    }
}

}  // namespace

void ProiectRaport::Retine(TQuickRep& raport, const QStringList& exceptii)
{
    exceptii_ = exceptii;
    stari_.clear();
    std::vector<TComponent*> toate;
    strange(&raport, toate);
    for (TComponent* c : toate) {
        // An excepted component is left out of the snapshot, and Restabileste checks the same list
        // again so as not to hide it as an added one.
        if (exceptii.contains(c->Name))
            continue;
        // The values follow the order of the fields in Stare, so a field added there needs its
        // place here too.
        Stare s{c, 0, 0, 0, 0, true, true, {}, {}, {}, 0, false, false, false};
        if (auto* b = dynamic_cast<TQRBand*>(c)) {
            s.height = b->Height;
            s.enabled = b->Enabled;
        } else if (auto* p = dynamic_cast<TQRPrintable*>(c)) {
            s.left = p->Left;
            s.top = p->Top;
            s.width = p->Width;
            s.height = p->Height;
            s.enabled = p->Enabled;
            s.visible = p->Visible;
            if (auto* l = dynamic_cast<TQRCustomLabel*>(c)) {
                s.font = l->Font;
                s.aliniere = int(l->Alignment);
                s.autoSize = l->AutoSize;
                s.wordWrap = l->WordWrap;
                s.autoStretch = l->AutoStretch;
            }
            // text and text2 change meaning with the class: caption alone, expression and mask, or
            // data field and mask. Restabileste must test the classes in a matching way.
            if (auto* l = dynamic_cast<TQRLabel*>(c))
                s.text = l->Caption;
            else if (auto* e = dynamic_cast<TQRExpr*>(c)) {
                s.text = e->Expression;
                s.text2 = e->Mask;
            } else if (auto* d = dynamic_cast<TQRDBText*>(c)) {
                s.text = d->DataField;
                s.text2 = d->Mask;
            }
        } else
            continue;
        stari_.push_back(s);
    }
}

void ProiectRaport::Restabileste(TQuickRep& raport) const
{
    std::unordered_set<TComponent*> retinute;
    // The pointers are not owned: a recorded component has to stay alive as long as the snapshot
    // is used.
    for (const Stare& s : stari_) {
        retinute.insert(s.c);
        if (auto* b = dynamic_cast<TQRBand*>(s.c)) {
            b->Height = s.height;
            b->Enabled = s.enabled;
            continue;
        }
        // The static cast holds because Retine records only bands and printables, and bands have
        // already been dealt with above.
        auto* p = static_cast<TQRPrintable*>(s.c);
        p->Left = s.left;
        p->Top = s.top;
        p->Width = s.width;
        p->Height = s.height;
        p->Enabled = s.enabled;
        p->Visible = s.visible;
        if (auto* l = dynamic_cast<TQRCustomLabel*>(p)) {
            l->Font = s.font;
            l->Alignment = TAlignment(s.aliniere);
            l->AutoSize = s.autoSize;
            l->WordWrap = s.wordWrap;
            l->AutoStretch = s.autoStretch;
        }
        if (auto* l = dynamic_cast<TQRLabel*>(p))
            l->Caption = s.text;
        else if (auto* e = dynamic_cast<TQRExpr*>(p)) {
            e->Expression = s.text;
            e->Mask = s.text2;
        } else if (auto* d = dynamic_cast<TQRDBText*>(p)) {
            d->DataField = s.text;
            d->Mask = s.text2;
        }
    }
    // What a preparation added (more lines than designed) is not part of
    // the design.
    std::vector<TComponent*> toate;
    // Added printables are hidden, not deleted, so a preparation that uses them again has to set
    // Visible itself.
    strange(&raport, toate);
    for (TComponent* c : toate)
        if (!retinute.count(c) && !exceptii_.contains(c->Name))
            if (auto* p = dynamic_cast<TQRPrintable*>(c))
                p->Visible = false;
}

}  // namespace payroll
