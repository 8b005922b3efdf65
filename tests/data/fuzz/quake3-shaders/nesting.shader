a
{
{
{
map "x y" / z
}
}
}
}
b { c
{
deformvertexes wave 0 sin 0 1 0 1
deformvertexes bulge 0 1 1
tcmod stretch sin 0 0 0 0
}
}
