#pragma once
// Answers the next modal dialog of a type, for GUI tests that drive a window whose slot opens one.
#include <QApplication>
#include <QTimer>
#include <functional>

// Answers the next modal dialog of the type with the function, once it shows.
template <typename T> void QuandoAbrir(std::function<void(T*)> f) {
  auto* t = new QTimer;
  t->setInterval(20);
  QObject::connect(t, &QTimer::timeout, [t, f] {
    if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget())) {
      t->stop();
      t->deleteLater();
      f(d);
    }
  });
  t->start();
}
