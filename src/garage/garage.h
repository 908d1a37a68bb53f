// The garage: parts shop, customizing, paint shop, body and preset-car selection.
#pragma once
