// animated and clamped stages
textures/anim/fire
{
	deformvertexes bulge 3 2 1
	{
		animMap 4 f0.tga f1.tga f2.tga
		tcmod rotate 45
		tcmod stretch sawtooth 1 0.5 0 2
		alphaFunc GE128
		depthwrite
	}
	{
		clampmap sky.tga
		tcGen environment
		rgbgen identity
		tcmod turb 0 1 0 1
	}
	{
		animmap 2
		rgbgen vertex
		deformvertexes autosprite
	}
}
