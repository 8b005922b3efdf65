textures/fx/glow
{
	cull none
	surfaceparm trans
	deformVertexes wave 64 sin 0 2 0 0.5
	{
		map textures/fx/glow.tga
		blendFunc GL_ONE GL_ONE
		tcMod scale 2 2
		tcMod scroll 0.5 0
		rgbGen wave triangle 0.5 0.5 0 1
	}
	{
		map $lightmap
		tcGen lightmap
		blendfunc gl_dst_color gl_zero
		depthFunc equal
	}
}
