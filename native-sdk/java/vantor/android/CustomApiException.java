package vantor.android;

/** A custom server API's failure, with the type and subtype the server gave. */
public class CustomApiException extends VantorException {
    private String type;
    private String subtype;

    public CustomApiException(String message, String type, String subtype) {
        super(message);
        this.type = type;
        this.subtype = subtype;
    }

    public synchronized String getType() { return type; }
    public synchronized void setType(String t) { type = t; }
    public synchronized String getSubtype() { return subtype; }
    public synchronized void setSubtype(String s) { subtype = s; }
}
