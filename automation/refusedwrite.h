#pragma once

// What a launcher does when the object it made refuses one of the properties it sets: stops
// before Execute (an object that did not take its wizard's key would run or open another), or
// goes on with the next property and Execute (a menu command that ignores every failure and
// leaves the server to report its own).
enum class RefusedWrite { Stop, GoOn };
