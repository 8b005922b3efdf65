var v = echo(1.5, "a", true, null, undefined, {x: 2}, [], Symbol(), 10n);
v.add(new vector3d(1, 2, 3)).toString();
