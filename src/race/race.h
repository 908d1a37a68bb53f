// The race runtime: race loop, powertrain, chassis, computer drivers, HUD and race rendering.
#pragma once
