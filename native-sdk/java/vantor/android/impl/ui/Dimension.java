package vantor.android.impl.ui;

/** A width and height in pixels: given, described as "WxH", or a percentage ("50%" or "50%x25%") of a parent. */
public final class Dimension {
    private final int width;
    private final int height;

    public Dimension(int width, int height) {
        if (width < 0 || height < 0) throw new IllegalArgumentException("negative dimension " + width + "x" + height);
        this.width = width;
        this.height = height;
    }

    public Dimension(String sizeDescription) {
        String[] p = split(sizeDescription);
        this.width = Integer.parseInt(p[0].trim());
        this.height = Integer.parseInt(p[1].trim());
    }

    public Dimension(String percentage, int parentWidth, int parentHeight) {
        String[] p = percentage.contains("x") ? split(percentage) : new String[] {percentage, percentage};
        this.width = (int) Math.round(parentWidth * percent(p[0]) / 100.0);
        this.height = (int) Math.round(parentHeight * percent(p[1]) / 100.0);
    }

    private static String[] split(String s) {
        String[] p = s.split("x");
        if (p.length != 2) throw new IllegalArgumentException("not a size \"WxH\": " + s);
        return p;
    }

    private static double percent(String s) {
        String t = s.trim();
        if (!t.endsWith("%")) throw new IllegalArgumentException("not a percentage: " + s);
        return Double.parseDouble(t.substring(0, t.length() - 1));
    }

    public int getWidth() { return width; }
    public int getHeight() { return height; }
    public int getArea() { return width * height; }
    public double getAspectRatio() { return height == 0 ? 0 : (double) width / height; }

    @Override
    public String toString() { return width + "x" + height; }
}
