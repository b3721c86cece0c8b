#include "schedule/Elenco.h"

#include "schedule/Finestra.h"
