package vantor.android.messaging;

public interface SourceAddress extends Address {}
