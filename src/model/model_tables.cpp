#include "model/model_tables.h"
namespace nbl {
void LoadModelTables(ModelTables&) {}  // placeholder until the tables land
}  // namespace nbl
