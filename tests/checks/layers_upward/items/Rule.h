#pragma once
#include "core/Reader.h"
