#include "json/reader.hpp"
