#pragma once
// Sizes of top-level windows against their title and their screen.
class QWidget;

// The width a window needs for its title bar to show the whole title, with the application's
// name the platform appends, beside the window's icon and buttons.
int LarguraTitulo(const QWidget* janela);
// Widens the window, when needed, so that its title is not cut.
void AlargarParaTitulo(QWidget* janela);
// Shrinks and moves the window, when needed, into the available geometry of its screen (a large
// scale factor on a small screen).
void CaberNaTela(QWidget* janela);
