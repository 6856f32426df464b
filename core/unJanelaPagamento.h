#pragma once
// The payment window of the loaded index tables and its business days, as the movement opening
// and the processed-guide import both judge a payment date.
#include "unDatas.h"

// A payment date inside the validity period of the index tables (DataNaVigenciaIndices) that is
// not a business day (EhDiaUtil): refused with 0397.
bool DiaNaoUtilNaVigencia(TDateTime data);
