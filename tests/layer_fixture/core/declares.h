#pragma once

class ShellBar;
class QWidget;
