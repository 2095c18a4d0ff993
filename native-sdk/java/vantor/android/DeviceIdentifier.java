package vantor.android;

import java.util.Objects;

/** One identifier of the device, of a type 0 (install id) to 8 (vendor id). */
public final class DeviceIdentifier {
    private final int type;
    private final String id;

    public DeviceIdentifier(int type, String id) {
        if (type < 0 || type > 8) throw new IllegalArgumentException("no device identifier type " + type);
        this.type = type;
        this.id = id == null ? "" : id;
    }

    public String getId() { return id; }
    public int getType() { return type; }
    public boolean isEmpty() { return id.isEmpty(); }

    @Override
    public boolean equals(Object o) {
        return o instanceof DeviceIdentifier && ((DeviceIdentifier) o).type == type && ((DeviceIdentifier) o).id.equals(id);
    }

    @Override
    public int hashCode() { return Objects.hash(type, id); }

    @Override
    public String toString() { return "DeviceIdentifier{" + type + ", " + id + "}"; }
}
