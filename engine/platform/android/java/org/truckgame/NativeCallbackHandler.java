package org.truckgame;

import java.lang.reflect.InvocationHandler;
import java.lang.reflect.Method;
import java.lang.reflect.Proxy;

/** Implements any one-method Java callback interface whose method takes an int (the SDK's
 *  onResult(int)) and passes the number to the game's native callback. */
public final class NativeCallbackHandler implements InvocationHandler {
    private long handle;

    public NativeCallbackHandler(long handle) { this.handle = handle; }

    public static Object proxyFor(Class<?> iface, NativeCallbackHandler handler) {
        return Proxy.newProxyInstance(iface.getClassLoader(), new Class<?>[] {iface}, handler);
    }

    @Override
    public Object invoke(Object proxy, Method method, Object[] args) {
        if (method.getDeclaringClass() == Object.class) {
            switch (method.getName()) {
                case "hashCode": return System.identityHashCode(proxy);
                case "equals": return proxy == args[0];
                default: return "NativeCallbackHandler";
            }
        }
        if (args != null && args.length == 1 && args[0] instanceof Integer) {
            synchronized (this) {
                if (handle != 0) nativeResult(handle, (Integer) args[0]);
            }
        }
        return null;
    }

    @Override
    protected void finalize() throws Throwable {
        synchronized (this) {
            if (handle != 0) nativeRelease(handle);
            handle = 0;
        }
        super.finalize();
    }

    private static native void nativeResult(long handle, int state);
    private static native void nativeRelease(long handle);
}
