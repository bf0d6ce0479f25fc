#pragma once
// The treasury payment slip ("Foaie de varsamânt") on an A4 page: two copies,
// or one.
#include "shell/tiparitor/FormularPlata.h"
#include "shell/tiparitor/TiparireDocument.h"

class Tqfv : public TqrFormularPlata {
public:
    explicit Tqfv(TComponent* owner = nullptr);
};

namespace slipprinter {
// The twelve lines of `fv.txt`, the labels they fill and the barcode's fields.
const DescriereDocument& DescriereFoaie();
}  // namespace slipprinter
