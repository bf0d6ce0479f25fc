#pragma once
// The payment order ("ORDIN DE PLATA") on an A4 page: two copies, or one.
#include "shell/tiparitor/FormularPlata.h"
#include "shell/tiparitor/TiparireDocument.h"

class Tqorop : public TqrFormularPlata {
public:
    explicit Tqorop(TComponent* owner = nullptr);
};

namespace orderprinter {
// The seventeen lines of `op.txt`, the labels they fill and the barcode's
// fields.
const DescriereDocument& DescriereOrdin();
}  // namespace orderprinter
