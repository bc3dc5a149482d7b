#pragma once
#include "items/Record.h"
