#pragma once
#include "items/Record.h"
#include "items/Rule.h"
