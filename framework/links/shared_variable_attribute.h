#pragma once

// Marks the classes held as value vars of a SharedObject. Nothing reads it at run time.
class SharedVariableAttribute {};
