#include "schedule/Finestra.h"

#include "schedule/Elenco.h"
#include "schedule/Record.h"
