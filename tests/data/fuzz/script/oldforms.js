var x = <doc/>;
for each (var i in [1]) {}
