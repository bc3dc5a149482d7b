#pragma once
#include "tables/Fine.h"
